#pragma once

// Every node class of the document model, for code that works on whole trees.

#include "markdown/model/MKATXHeadingBlock.h"
#include "markdown/model/MKBlock.h"
#include "markdown/model/MKBlockQuote.h"
#include "markdown/model/MKCodeSpan.h"
#include "markdown/model/MKDocument.h"
#include "markdown/model/MKEmphasis.h"
#include "markdown/model/MKFencedCodeBlock.h"
#include "markdown/model/MKHTMLBlock.h"
#include "markdown/model/MKIndentedCodeBlock.h"
#include "markdown/model/MKInlineHTML.h"
#include "markdown/model/MKInlineLink.h"
#include "markdown/model/MKInlineText.h"
#include "markdown/model/MKListBlock.h"
#include "markdown/model/MKParagraphBlock.h"
#include "markdown/model/MKSetextHeadingBlock.h"
#include "markdown/model/MKSoftBreak.h"
#include "markdown/model/MKTableBlock.h"
#include "markdown/model/MKTextBlock.h"
#include "markdown/model/MKThematicBreak.h"
