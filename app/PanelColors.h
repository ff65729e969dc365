#pragma once

#include "app/widgets/ColorPair.h"

// Fill and border of the panels (cards) that group a tool view's controls;
// each call returns the same pair.
const ColorPair& PanelFill();
const ColorPair& PanelBorder();
