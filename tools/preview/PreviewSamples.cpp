/*
 * Builds each sample from a list with one entry per line, joined anew at each call. Both texts are
 * complete documents that show off what the viewer can do without fetching anything from
 * elsewhere.
 */
#include "tools/preview/PreviewSamples.h"

#include <QStringList>

namespace PreviewSamples {

QString Markdown() {
  // Empty entries become blank lines, which keep paragraphs, lists and the quote apart. The https
  // link, once clicked, opens in the system's browser, not in the viewer.
  const QStringList lines = {
      "# Markdown Preview",
      "",
      "Write **Markdown** on the left and see it rendered on the right as you type.",
      "",
      "## What works",
      "",
      "- *Emphasis*, **strong text** and `inline code`",
      "- [Links](https://commonmark.org/help/) open in your browser",
      "- Lists, quotes and code blocks",
      "",
      "1. First step",
      "2. Second step",
      "3. Third step",
      "",
      "> A block quote makes a good aside.",
      "",
      "```json",
      "{ \"name\": \"Mossglint\", \"tools\": 18 }",
      "```",
      "",
      "---",
      "",
      "Open a .md file, paste from the clipboard, or just start typing.",
  };
  // The separator goes only between entries: 23 lines give 22 line ends, and PreviewCounts::Lines
  // reports 23. A closing line end would make it 24.
  return lines.join(QLatin1Char('\n'));
}

QString Html() {
  // The styles are inline, so they apply with scripts off; the button's onclick does nothing until
  // the view allows scripts.
  const QStringList lines = {
      "<!DOCTYPE html>",
      "<html>",
      "<head>",
      "  <meta charset=\"utf-8\">",
      "  <title>Hello</title>",
      "  <style>",
      "    body { font-family: -apple-system, Helvetica, sans-serif; margin: 2rem; }",
      "    h1 { color: #0a66d8; }",
      "    .card { border: 1px solid #ccc; border-radius: 10px; padding: 1rem; max-width: 24rem; }",
      "    button { padding: .4rem .9rem; border-radius: 6px; }",
      "  </style>",
      "</head>",
      "<body>",
      "  <h1>Hello, Mossglint!</h1>",
      "  <div class=\"card\">",
      "    <p>Edit the HTML above and this preview updates as you type.</p>",
      "    <ul>",
      "      <li>Resize the preview with Tablet or Phone</li>",
      "      <li>Tick <b>Run scripts</b> to try the button</li>",
      "    </ul>",
      "    <button onclick=\"this.textContent = 'Clicked!'\">Click me</button>",
      "  </div>",
      "</body>",
      "</html>",
  };
  return lines.join(QLatin1Char('\n'));
}

}  // namespace PreviewSamples
