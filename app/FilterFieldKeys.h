#pragma once

class QLineEdit;
class ToolSidebar;

// The sidebar's filter field leads the keyboard on into the list it
// narrows: Return opens the listed tool whose name the filter holds, else
// the first listed tool, as a click on its row would (the filter keeps its text), Down moves the focus into the list,
// Escape empties a field that holds text. Every other key is the field's own.
namespace FilterFieldKeys {

void Install(QLineEdit* field, ToolSidebar* sidebar);

}  // namespace FilterFieldKeys
