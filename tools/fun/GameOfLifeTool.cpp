/*
 * Supplies the texts that describe the cell automaton to ToolBase and creates a new view without a
 * parent on each CreateView call.
 */
#include "tools/fun/GameOfLifeTool.h"

#include "tools/fun/GameOfLifeUI.h"

GameOfLifeTool::GameOfLifeTool()
    : ToolBase(QStringLiteral("Game of Life"), QStringLiteral("Fun Stuff"),
               QStringLiteral("Conway's cellular automaton with classic starting patterns"),
               QStringLiteral("conway life cellular automaton game glider fun"), QStringLiteral("GoL")) {}

ToolView* GameOfLifeTool::CreateView() { return new GameOfLifeUI(); }
