#pragma once

class QLineEdit;
class ToolSidebar;

// The sidebar's filter field leads the keyboard on into the list it
// narrows: Return opens a listed tool as a click on its row would (the one
// the filter names, else the first whose name holds the filter's words, else
// the first listed; the filter keeps its text), Down moves the focus into the
// list, Escape empties a field that holds text. Every other key is the
// field's own.
namespace FilterFieldKeys {

void Install(QLineEdit* field, ToolSidebar* sidebar);

}  // namespace FilterFieldKeys
