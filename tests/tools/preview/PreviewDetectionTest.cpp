/*
 * Pins the scores that tell how strongly a text looks like Markdown or HTML. Each table row pairs
 * a text with its exact score, so changing a weight, a cap or a pattern shows up here.
 */
#include "tools/preview/PreviewDetection.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* text;
  qint64 score;
};

TEST(PreviewDetectionTest, MarkdownScores) {
  // A heading of one to three marks scores 25, up to 55 for all headings. Bold adds 8 however
  // often it occurs, so "# a" with a "- b" item gives 25 + 8 = 33.
  const Case cases[] = {
      {"", 0},
      {"# Title", 25},
      {"#Title", 0},
      {"#### Deep", 0},
      {"  # Indented", 0},
      {"## Two\n### Three", 50},
      {"# a\n# b\n# c", 55},  // 75, capped
      {"```\ncode\n```", 30},
      {"**a** and **b**", 8},
      {"**bold** and [link](https://x.example)", 16},
      {"- a\n* b\n> c", 24},
      {"+ a\n1. b", 0},
      {"# a\r\n- b\r\n", 33},
      {"# a\r- b\r", 33},  // the editor's own CR line ends
      {"#!/bin/sh\n# comment\n# another", 50},
  };
  for (const Case& c : cases) EXPECT_EQ(PreviewDetection::Markdown(QString::fromUtf8(c.text)), c.score) << c.text;
}

TEST(PreviewDetectionTest, HtmlScores) {
  // A doctype or html tag gives 70 and markers add nothing to it. Otherwise each marker adds 15 up
  // to 55, even inside comments or attribute values.
  const Case cases[] = {
      {"", 0},
      {"<!DOCTYPE HTML><p>", 70},
      {"text <HTML lang=en>", 70},
      {"<html><div><p><p x><span><body><h1><ul><a href><img><table>", 70},
      {"<!doctype  html><div>", 15},  // two blanks: no doctype, one marker
      {"<div><div><div>", 15},
      {"<p>a</p><p class=x>b</p>", 30},
      {"<p\tclass=x><p\n>", 0},
      {"<a  href=x>", 0},
      {"<A HREF=x>", 15},
      {"<h2>Title</h2>", 0},
      {"<div><span><img><table>", 55},
      {"<div><span><img><table><ul>", 55},
      {"<!-- <div> --> <b title='<span'>", 30},
  };
  for (const Case& c : cases) EXPECT_EQ(PreviewDetection::Html(QString::fromUtf8(c.text)), c.score) << c.text;
}

}  // namespace
