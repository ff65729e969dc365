#pragma once

#include "app/widgets/ColorPair.h"

// Fill and border of the panels (cards) that group a tool view's controls;
// each call returns the same pair.
const ColorPair& PanelFill();
const ColorPair& PanelBorder();

// Text of labels that stand on the window or on a panel: black on the light
// window, light on the dark one, where black would vanish into the fill.
const ColorPair& LabelText();
