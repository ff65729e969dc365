/*
 * Supplies the dice roller's descriptive texts to the tool base class and makes a new view on each
 * CreateView call.
 */
#include "tools/generators/DiceRollerTool.h"

#include "tools/generators/DiceRollerUI.h"

DiceRollerTool::DiceRollerTool()
    : ToolBase(QStringLiteral("Dice Roller"), QStringLiteral("Generators"),
               QStringLiteral("Roll dice using standard notation like 2d6+3"),
               QStringLiteral("dice roll d20 d6 dnd rpg game"), QStringLiteral("d6")) {}

ToolView* DiceRollerTool::CreateView() { return new DiceRollerUI(); }
