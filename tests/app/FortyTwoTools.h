/*
 * Supplies a fixed, compile-time table of tool texts that tests can run against without building a
 * real tool or its view. FortyTwoFakeTools walks the table from front to back and makes one
 * factory for each entry. Each factory holds its own copy of the entry and hands the five texts to
 * a FakeTool when called. Entry order therefore becomes factory order, so moving a row changes the
 * input a test sees even when no text changes. Nothing here is modified at run time, so tests
 * share the table without any set-up or call order.
 */
#pragma once

// The texts of the application's 42 tools (name, category, description,
// keywords, icon text), so the registry's sort and search are tested on
// exactly what the real tools carry. Listed in the order the tools are made.

#include <array>

// An aggregate filled by position, so the order of the fields is part of the table's format. All
// five have the same type, so swapping two fields here, or two strings in a row, still compiles
// and puts the texts in the wrong places. The pointers own nothing: they point at string literals,
// which live as long as the program, so a copied entry, such as the one a factory captures, stays
// valid. Plain pointers also let the whole table be constexpr.
struct ToolTexts {
  // Different in every row, so it can tell the entries apart. The category cannot, and neither can
  // the icon text.
  const char* Name;
  // Rows share a category by repeating exactly the same string, and the table uses twelve of them.
  // Members of one category are not adjacent: "Encoding" stands at indices 0, 7, 10, 21 and 36, so
  // grouping by category takes real reordering.
  const char* Category;
  // One phrase without a closing full stop. It can hold words found in no other field of its row,
  // such as "2d6+3" for the Dice Roller.
  const char* Description;
  // Lower-case words separated by single spaces in one string, not a list. They add spellings and
  // related terms that the name lacks: "dnd" leads to the Dice Roller through this field alone.
  // Rows overlap on purpose-like terms, for example "world clock" also occurs under Time Zone
  // Converter, so one phrase can match several entries.
  const char* Keywords;
  // One to three characters, and not unique: "Aa" and "</>" each appear in two rows. Backslashes
  // are escaped in the source, so the four written for Backslash Escape are two in the string.
  const char* IconText;
};

// The size is written out, and the compiler checks it in one direction only. A 43rd row fails to
// compile, but removing a row without lowering the 42 leaves a last entry whose five pointers are
// null, which the loop in FortyTwoFakeTools would still turn into a factory. Change the number
// together with the rows. The outer braces belong to std::array and the inner ones to the array it
// wraps. Being inline, the table is one object however many test sources include this header.
inline constexpr std::array<ToolTexts, 42> kFortyTwoTools{{
    {"Base64", "Encoding", "Encode text to Base64 or decode Base64 back to text", "base64 encode decode url-safe", "64"},
    {"Color Picker", "Design", "Pick a color and convert it between hex, RGB, HSL and HSV", "color colour hex rgb hsl hsv picker contrast swatch", "RGB"},
    {"Dice Roller", "Generators", "Roll dice using standard notation like 2d6+3", "dice roll d20 d6 dnd rpg game", "d6"},
    {"GUID Generator", "Generators", "Generate random version 4 GUIDs (UUIDs) in several formats", "guid uuid unique identifier random", "ID"},
    {"JSON Formatter", "JSON", "Pretty-print, minify, validate and sort JSON", "beautify prettify minify compact validate lint sort indent", "{ }"},
    {"Lorem Ipsum", "Generators", "Generate placeholder text in paragraphs, sentences or words", "lorem ipsum placeholder dummy text filler latin paragraph", "Lo"},
    {"Number Base", "Converters", "Convert numbers between decimal, hex, binary, octal and any base up to 36", "radix binary hex hexadecimal octal decimal convert", "0x"},
    {"Barcodes", "Encoding", "Create QR codes and Code 128 barcodes; read them from images or the camera", "qr code barcode code128 scan camera read generate image png", "QR"},
    {"Random Numbers", "Generators", "Generate random whole numbers in a range, optionally without duplicates", "random number integer range lottery pick", "?"},
    {"Unix Time", "Converters", "Convert between Unix timestamps and readable dates", "unix epoch timestamp time date utc iso seconds milliseconds", "UT"},
    {"URL Tools", "Encoding", "Encode, decode and take apart URLs and query strings", "url uri percent encode decode parse query string escape", "%"},
    {"Hash Generator", "Security", "MD5, SHA-1, SHA-2, SHA-3 and HMAC digests of text or files", "hash md5 sha sha1 sha256 sha512 hmac digest checksum", "#"},
    {"JWT Debugger", "Security", "Decode JSON Web Tokens, read their claims and check HMAC signatures", "jwt json web token bearer auth claims hs256 decode", "JWT"},
    {"Text Diff", "Text", "Compare two texts line by line and see what changed", "diff compare difference text lines changes quickdiff", "Df"},
    {"Line Sort and Dedupe", "Text", "Sort lines, remove duplicates and blank lines, trim, reverse or shuffle", "sort dedupe duplicates unique lines list order shuffle reverse", "A-Z"},
    {"RegExp Tester", "Text", "Try regular expressions with highlighted matches, groups and replacement", "regex regexp regular expression pattern match replace test pcre", ".*"},
    {"Markdown Preview", "Text", "Write Markdown and see it rendered as you type, copy or save the HTML", "markdown md preview html render editor readme commonmark", "MD"},
    {"REST Client", "Network", "Send HTTP requests, inspect the response, import and export cURL commands", "rest api http request client get post put delete patch curl headers postman insomnia endpoint json web service", "API"},
    {"String Case Converter", "Text", "Convert text to camelCase, snake_case, kebab-case, Title Case and more, all at once", "case camel snake kebab pascal constant title sentence upper lower convert identifier naming", "Aa"},
    {"HTML Preview", "Text", "Edit HTML with syntax highlighting and see it rendered live, at desktop, tablet or phone width", "html preview render web page css javascript editor markup viewer browser", "</>"},
    {"String Inspector", "Text", "Count characters and bytes, and reveal invisible characters, code points and encodings", "string inspector unicode character count length bytes utf8 utf16 invisible zero width whitespace code point emoji line endings", "Ab"},
    {"HTML Entities", "Encoding", "Encode and decode HTML entities: named, decimal and hex", "html entity entities encode decode escape unescape amp lt gt quot nbsp numeric character reference xml", "&;"},
    {"SQL Formatter", "Database", "Pretty-print or minify SQL, with keyword case and indent options", "sql format formatter beautify minify query select insert update delete join pretty print database", "SQL"},
    {"Game of Life", "Fun Stuff", "Conway's cellular automaton with classic starting patterns", "conway life cellular automaton game glider fun", "GoL"},
    {"ASCII Art", "Fun Stuff", "Turn an image into text characters", "ascii art image picture text convert fun", "Aa+"},
    {"Fractal Explorer", "Fun Stuff", "Explore the Mandelbrot, Julia and Burning Ship fractals", "fractal mandelbrot julia burning ship zoom math art fun", "Fx"},
    {"Random String Generator", "Generators", "Make passwords, tokens and other random strings", "random string password token generator secret key pin hex", "Rs"},
    {"Clipboard Inspector", "System", "See every format on the clipboard, and copy it back as plain text", "clipboard inspector paste formats rtf html plain text pasteboard uti picture copy plain", "Cb"},
    {"Date Calculator", "Time", "Days between dates, add or subtract time, and facts about a date", "date calculator days between difference add subtract business days weekday week number leap year age countdown", "Dc"},
    {"World Clock", "Time", "Live clocks for the cities you choose", "world clock time zone cities live clocks timezone", "WC"},
    {"Time Zone Converter", "Time", "Convert a date and time between time zones, with working hours at a glance", "time zone timezone convert converter utc gmt meeting schedule world clock offset dst", "TZ"},
    {"System Info", "System", "Operating system, CPU, display and network details for this computer", "system info computer hardware os version cpu cores network ip mac address display uptime about", "SYS"},
    {"Color Palette Generator", "Design", "Build matching color schemes from one color, with copyable hex values and CSS", "palette color colour scheme complementary analogous triadic shades tints harmony generator design css", "Pal"},
    {"Contrast Checker", "Design", "Check text and background contrast for light and dark mode against the WCAG guidelines", "contrast wcag accessibility a11y color colour ratio aa aaa text background dark mode light", "Aa"},
    {"SQL Query", "Database", "Open a SQLite database and run SQL against it, with results in a table", "sql query sqlite database db select table rows run execute browse", "DB"},
    {"Cron Parser", "Converters", "Explain a cron expression in plain English and list when it runs next", "cron crontab schedule scheduler quartz job expression every minute hour daily weekly next run time", "CR"},
    {"Backslash Escape", "Encoding", "Escape and unescape strings for JSON, C, Python, regex, shell and SQL", "backslash escape unescape string quote json javascript python regex shell sql unicode \\\\n tab newline literal", "\\\\"},
    {"JSON and CSV", "JSON", "Convert JSON to CSV and CSV to JSON, with nested data flattened", "json csv convert table spreadsheet excel comma delimited tsv rows columns flatten", "CSV"},
    {"XML Formatter", "Text", "Pretty-print or minify XML and check that it is well-formed", "xml format formatter beautify minify pretty print validate well-formed tags svg plist rss soap", "XML"},
    {"cURL to Code", "Network", "Turn a cURL command into JavaScript, Python, PHP, Go, C#, Java, Swift, Xojo or PowerShell", "curl convert code snippet fetch requests http api javascript python php go csharp java swift xojo powershell", "</>"},
    {"JSON Viewer", "JSON", "Explore JSON as a collapsible tree and search it", "tree explore browse inspect search path", "[ ]"},
    {"IP / Subnet Calculator", "Network", "Work out the network, broadcast, host range and mask for an IPv4 or IPv6 CIDR block, and split it into subnets", "ip subnet cidr netmask mask wildcard network broadcast host range ipv4 ipv6 vlsm prefix", "IP"},
}};
