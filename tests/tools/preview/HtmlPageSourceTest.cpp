#include "tools/preview/HtmlPageSource.h"

#include <gtest/gtest.h>

namespace {

const QString kTag = "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'\">";

TEST(HtmlPageSourceTest, PolicyTagIsTheFixedText) { EXPECT_EQ(HtmlPageSource::PolicyTag(), kTag); }

// The tag goes before all content, so a script before <head> (or anywhere)
// comes after the policy; but after the leading comments, processing
// instructions and doctype, since anything but those before the doctype
// throws the page into quirks mode. Comments end where the browser ends
// them, so no script hides in what looks like a comment.
TEST(HtmlPageSourceTest, PolicyGoesAfterThePrologueAndBeforeAllContent) {
  const struct {
    const char* text;
    const char* before;  // the text up to the tag; the rest follows it
  } cases[] = {
      {"", ""},
      {"<p>hi</p>", ""},
      {"<!DOCTYPE html><html><head><title>t</title>", "<!DOCTYPE html>"},
      {"<!doctype html>", "<!doctype html>"},
      {"\n  <!DocType html>\r<html>", "\n  <!DocType html>"},
      {"\xEF\xBB\xBF<!DOCTYPE html><p>", "\xEF\xBB\xBF<!DOCTYPE html>"},
      {"<!-- saved by hand --><!DOCTYPE html><html>", "<!-- saved by hand --><!DOCTYPE html>"},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n<html>",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>"},
      {"<!DOCTYPE html>\r<!-- a -->\r<!-- b -->\r<html>", "<!DOCTYPE html>\r<!-- a -->\r<!-- b -->"},
      {"<!-- only a comment --><p>x</p>", "<!-- only a comment -->"},
      {"<!-- a <!-- b -- c --!><!DOCTYPE html>", "<!-- a <!-- b -- c --!><!DOCTYPE html>"},
      // Empty comments close at once: the script after them is content.
      {"<!--><script>x()</script>--><!DOCTYPE html>", "<!-->"},
      {"<!---><script>x()</script>-->", "<!--->"},
      {"<!-- never closed <!DOCTYPE html>", ""},
      {"<?xml version=\"1.0\"", ""},
      {"<!DOCTYPE html><!DOCTYPE html><p>", "<!DOCTYPE html>"},
      {"<script>alert(1)</script><!DOCTYPE html><html><head>", ""},
      {"<html><head lang=en><script>x()</script>", ""},
      {"<header>Top</header><html>", ""},
      {"<!DOCTYPE html", ""},  // no ">" closes it
      {"text <!DOCTYPE html>", ""},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    const QString before = QString::fromUtf8(c.before);
    EXPECT_EQ(HtmlPageSource::PageSource(text, false), before + kTag + text.mid(before.size())) << c.text;
  }
}

TEST(HtmlPageSourceTest, ScriptsAllowedGiveTheTextUnchanged) {
  for (const char* text : {"", "<!DOCTYPE html><script>x()</script>", "plain\rtext"})
    EXPECT_EQ(HtmlPageSource::PageSource(text, true), QString::fromUtf8(text));
}

}  // namespace
