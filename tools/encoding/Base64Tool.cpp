/*
 * Describes the Base64 tool to ToolBase and delegates the rest: conversion to Base64UI, text
 * scoring to Base64Codec.
 */
#include "tools/encoding/Base64Tool.h"

#include "tools/encoding/Base64Codec.h"
#include "tools/encoding/Base64UI.h"

Base64Tool::Base64Tool()
    : ToolBase("Base64", "Encoding", "Encode text to Base64 or decode Base64 back to text",
               "base64 encode decode url-safe", "64") {}

// Each call makes a new view and keeps no pointer to it, so its lifetime is the caller's concern.
ToolView* Base64Tool::CreateView() { return new Base64UI(); }

qint64 Base64Tool::Detect(const QString& text) const { return Base64Codec::Detect(text); }
