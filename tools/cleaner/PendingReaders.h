#pragma once

#include "tools/cleaner/Redactions.h"

// Readers being moved to the one writer on their own branches.
namespace SentenceCredentials {
void Propose(const Reading& text);
}
