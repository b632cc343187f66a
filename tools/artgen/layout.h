#pragma once
// Reads a window description file the way the game does (key/value tokens,
// "//" comments blanked), so the backgrounds are drawn around the very
// positions the windows will read.
#include <map>
#include <string>

namespace artgen {

class Layout {
 public:
  static Layout parse(const std::string& text);
  double number(const std::string& key, double fallback = 0.0) const;
  bool has(const std::string& key) const { return m_values.count(key) != 0; }
  double x(const std::string& widget) const { return number(widget + ".x"); }
  double y(const std::string& widget) const { return number(widget + ".y"); }
  const std::map<std::string, std::string>& values() const { return m_values; }

 private:
  std::map<std::string, std::string> m_values;
};

}  // namespace artgen
