/*
 * Splits a window description into whitespace-separated key and value pairs and keeps them as text
 * in a map; a value becomes a number only when number() is asked for it.
 */
#include "layout.h"

#include <cstdlib>

namespace artgen {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Overwrites each comment with spaces up to the end of its line, so the newline still separates
// tokens. This runs before quotes are looked at, so "//" inside a quoted value is blanked too.
std::string blankComments(std::string text) {
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '/' && text[i - 1] == '/') {
      for (size_t j = i - 1; j < text.size() && text[j] != '\n'; ++j) text[j] = ' ';
    }
  }
  return text;
}

}  // namespace

Layout Layout::parse(const std::string& raw) {
  Layout layout;
  const std::string text = blankComments(raw);
  size_t at = 0;
  auto skipSpace = [&] {
    while (at < text.size() && isSpace(text[at])) ++at;
  };
  while (true) {
    skipSpace();
    const size_t keyStart = at;
    while (at < text.size() && !isSpace(text[at])) ++at;
    // After skipSpace an empty key can only mean the end of the text.
    if (at == keyStart) break;
    const std::string key = text.substr(keyStart, at - keyStart);
    skipSpace();
    std::string value;
    if (at < text.size() && text[at] == '"') {
      const size_t end = text.find('"', at + 1);
      // A quoted value may hold spaces and line breaks. Without a closing quote it takes the rest
      // of the text.
      value = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
      at = end == std::string::npos ? text.size() : end + 1;
    } else {
      const size_t valueStart = at;
      while (at < text.size() && !isSpace(text[at])) ++at;
      value = text.substr(valueStart, at - valueStart);
    }
    // A repeated key keeps its last value, and a key at the very end gets an empty one.
    layout.m_values[key] = value;
  }
  return layout;
}

// The fallback serves missing keys only: a value that does not start with a number gives 0, and
// "12px" gives 12.
double Layout::number(const std::string& key, double fallback) const {
  const auto it = m_values.find(key);
  if (it == m_values.end()) return fallback;
  return std::strtod(it->second.c_str(), nullptr);
}

}  // namespace artgen
