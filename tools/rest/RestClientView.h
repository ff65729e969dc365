#pragma once

class ToolView;

// Makes the REST Client's view. The view sends its requests through Qt
// Network, whose libraries take long to load, so the application keeps it
// in the module mossglint_network.so, loaded the first time the tool opens
// (RestClientViewLoaded.cpp), while tests and benchmarks link it in
// (RestClientViewLinked.cpp): which file defines New is chosen at link
// time, by linking rest_app or rest_ui.
namespace RestClientView {

// The module's entry point has this type.
using Maker = ToolView*();

ToolView* New();

}  // namespace RestClientView
