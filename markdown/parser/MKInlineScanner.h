#pragma once

// The Markdown inline parser: turns the characters of an inline container
// (paragraph, heading, table cell) into its inline children: text runs, soft
// breaks, code spans, emphasis, links and images, raw inline HTML and
// autolinks.
//
// Contract:
// - The characters are walked once. Text stays as written (escapes and
//   character references are decoded by the renderer); only link
//   destinations and titles are decoded here.
// - Emphasis follows CommonMark's procedure, with a lower bound per kind of
//   closer so that runs without partners cost linear time.
// - A failed search for a closing backtick string, comment, processing
//   instruction, declaration or CDATA end is remembered for the rest of the
//   container, so unmatched openers cost linear time too.
// - The delimiter stack is empty again when ParseInlines returns.

#include "markdown/model/MKBlock.h"
#include "markdown/model/MKLinkRecords.h"
#include "markdown/parser/MKDelimiterStackNode.h"

#include <map>
#include <memory>
#include <vector>

namespace DuvavozeZiz {

class MKCodeSpan;
class MKInlineHTML;

namespace MKInlineScanner {

// What one container's parse remembers about searches that ran to the end.
// Where a raw link destination started at any index stops, for one
// container's characters (see ScanInlineLinkDestination).
struct DestinationIndex {
  std::vector<qint64> BalanceBefore;                       // unescaped "(" minus ")" before each index
  std::vector<qint64> NextStop;                            // next space, tab, U+0000 or line end
  std::vector<qint64> NextCloserAtLineEnd;                 // next unescaped ")" that ends a line or the text
  std::map<qint64, std::vector<qint64>> ClosersByBalance;  // unescaped ")" by the balance after it
};

struct ScanMemo {
  // Backtick string length -> the first index from which no closing string
  // of that length exists.
  std::map<qint64, qint64> NoClosingBackticks;
  qint64 NoCommentEndFrom = -1;      // no "--" at or after this index
  qint64 NoCDataEndFrom = -1;        // no "]]>" at or after this index
  qint64 NoDeclarationEndFrom = -1;  // no ">" at or after this index
  qint64 NoProcessingEndFrom = -1;   // no "?>" before the next line end from here
  qint64 NoProcessingEndUntil = -1;  // ... up to this index
  qint64 NoDoubleQuoteFrom = -1;     // no closing '"' of an attribute value from here
  qint64 NoSingleQuoteFrom = -1;     // no closing "'" of an attribute value from here
  // Per title delimiter ('"', "'", ")"): no unescaped one from this index on.
  std::map<char32_t, qint64> NoTitleEndFrom;
  // Characters plain scans of raw destinations may still read before the
  // index is made; -1 until the first scan.
  qint64 PlainDestinationBudget = -1;
  std::unique_ptr<DestinationIndex> Destinations;  // made when the budget is spent
};

// How the plain text runs take their characters: copied, or as references
// to the container's (MKInlineText::RefersToContainer), for a writer that
// keeps the container's characters while it writes its inline nodes.
enum class RunCharacters { Copied, Referred };

void ParseInlines(MKBlock& container, MKDelimiterStack& delimiterStack, RunCharacters runs = RunCharacters::Copied);

bool Peek(const MKCharacterArray& characters, qint64 index, char32_t text);
bool CanContainSoftBreaks(const MKBlock& node);
qint64 ComputeInlineStart(const MKBlock& node);
void FinaliseBuffer(std::shared_ptr<MKInlineText>& run, MKBlock& container);
void FinaliseInlineContainer(MKBlock& container);

MKDelimiterStackNode ScanDelimiterRun(const MKCharacterArray& characters, qint64 position, char32_t delimiter);
void ProcessEmphasis(MKBlock& container, MKDelimiterStack& delimiterStack, qint64 stackBottom);

std::shared_ptr<MKCodeSpan> HandleBackticks(MKBlock& container, const MKCharacterArray& characters, qint64 start,
                                            ScanMemo* memo = nullptr);
std::shared_ptr<MKInlineHTML> HandleLeftAngleBracket(MKBlock& container, const MKCharacterArray& characters,
                                                     qint64 start, ScanMemo* memo = nullptr);

// Links and images.
bool LookForLinkOrImage(MKBlock& container, MKDelimiterStack& delimiterStack, qint64& position,
                        ScanMemo* memo = nullptr);
std::shared_ptr<MKInlineLinkData> ScanForInlineLink(MKBlock& container, qint64 openerPosition, qint64 closerPosition,
                                                    ScanMemo* memo = nullptr);
std::shared_ptr<MKInlineLinkData> ScanForInlineImage(MKBlock& container, qint64 openerPosition, qint64 closerPosition,
                                                     ScanMemo* memo = nullptr);
std::shared_ptr<MKInlineLinkData> InlineLinkData(const MKCharacter& opener, const MKCharacter& closer,
                                                 const MKCharacterArray& characters,
                                                 const MKCharacterArray& labelCharacters, qint64 position, bool isImage,
                                                 ScanMemo* memo = nullptr);
// The destination after "(" (raw or in angle brackets) and a title, as plain
// text. References and backslash escapes are decoded in one pass, so a
// backslash that a reference writes ("&#92;") escapes nothing; a destination
// in angle brackets, or a raw one that a line end stops, keeps its references
// as written and loses only its escaping backslashes. With a memo, a raw destination is answered from an index of the
// container's parentheses and stops, and a title search that found no closing delimiter is remembered; the answers are
// those of the plain scans.
std::u32string ScanInlineLinkDestination(const MKCharacterArray& characters, qint64& position,
                                         ScanMemo* memo = nullptr);
std::u32string ScanInlineLinkTitle(const MKCharacterArray& characters, qint64& position, ScanMemo* memo = nullptr);
std::shared_ptr<MKInlineLinkData> CreateInlineLinkData(const MKCharacterArray& labelCharacters,
                                                       std::shared_ptr<MKLinkDestination> destination,
                                                       std::shared_ptr<MKLinkTitle> title, qint64 endPosition,
                                                       bool isImage, const MKCharacter& opener,
                                                       const MKCharacter& closer);
std::shared_ptr<MKInlineLinkData> CreateReferenceLinkData(MKBlock& container, std::u32string_view labelText,
                                                          const MKCharacterArray& labelCharacters, qint64 endPosition,
                                                          bool isImage, const MKCharacter& opener,
                                                          const MKCharacter& closer, MKLinkTypes linkType,
                                                          std::shared_ptr<MKLinkDestination> destination);
std::shared_ptr<MKInlineLinkData> FullReferenceLinkData(MKBlock& container, const MKCharacterArray& characters,
                                                        const MKCharacterArray& labelCharacters, qint64 position,
                                                        bool isImage, const MKCharacter& opener,
                                                        const MKCharacter& closer);

}  // namespace MKInlineScanner

}  // namespace DuvavozeZiz
