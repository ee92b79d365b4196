/*
 * Turns a list of choices and a selected index into one string and back. Initialize reads the
 * leading number, then splits the rest at unescaped bars; GetEnumString writes the same form and
 * escapes the two characters the splitter treats specially. Throughout, selection_ is either -1 or
 * a valid index into items_.
 */
#include "EnumStringParser.h"

void EnumStringParser::Append(const std::string &item) {
  items_.push_back(item);
  if (items_.size() == 1) selection_ = 0;
}

void EnumStringParser::Clear() {
  items_.clear();
  selection_ = -1;
}

bool EnumStringParser::Initialize(const std::string &s) {
  Clear();
  size_t p = 0;
  bool negative = false;
  if (p < s.size() && s[p] == '-') {
    negative = true;
    ++p;
  }
  size_t digitsStart = p;
  long long sel = 0;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
    // A tenth digit gives up with the parser empty, so sel stays below 10^9 and fits an int.
    if (p - digitsStart >= 9) return false;  // no list is that long
    sel = sel * 10 + (s[p] - '0');
    ++p;
  }
  if (p == digitsStart || (p < s.size() && s[p] != '|')) return false;

  bool ok = true;
  std::vector<std::string> items;
  // Empty choices are kept: "0|a||b" gives a, an empty text and b.
  while (p < s.size()) {  // s[p] is '|': a choice starts
    ++p;
    std::string item;
    while (p < s.size() && s[p] != '|') {
      char ch = s[p++];
      if (ch == '\\') {
        if (p == s.size()) {
          ok = false;  // a lone escape at the end
          break;
        }
        ch = s[p++];
        if (ch != '\\' && ch != '|') ok = false;  // not ours, but keep the character
      }
      item.push_back(ch);
    }
    items.push_back(std::move(item));
  }

  items_.swap(items);
  if (negative) {
    selection_ = -1;
  } else if (sel < static_cast<long long>(items_.size())) {
    selection_ = static_cast<int>(sel);
  } else {
    selection_ = -1;
    // "5|a|b" keeps both choices, selects nothing and answers false.
    ok = false;
  }
  return ok;
}

std::string EnumStringParser::GetEnumItem(int i) const {
  if (i < 0 || i >= GetSize()) return std::string();
  return items_[static_cast<size_t>(i)];
}

bool EnumStringParser::SetSelection(int i) {
  if (i < 0) {
    selection_ = -1;
    return true;
  }
  if (i >= GetSize()) return false;
  selection_ = i;
  return true;
}

bool EnumStringParser::SetSelection(const std::string &text) {
  // Text goes first: with the choices "1" and "2", the text "1" picks index 0.
  for (size_t k = 0; k < items_.size(); ++k)
    if (items_[k] == text) {
      selection_ = static_cast<int>(k);
      return true;
    }
  EnumStringParser other;
  other.Initialize(text);
  int sel = other.GetSelection();
  if (sel < 0) return false;
  // With equal lists the index is exact, even where two choices share a text.
  if (other.items_ == items_) {
    selection_ = sel;
    return true;
  }
  const std::string &name = other.items_[static_cast<size_t>(sel)];
  for (size_t k = 0; k < items_.size(); ++k)
    if (items_[k] == name) {
      selection_ = static_cast<int>(k);
      return true;
    }
  // "1|x|y" against low and medium finds no y, so index 1 picks medium.
  if (sel < GetSize()) {
    selection_ = sel;
    return true;
  }
  return false;
}

std::string EnumStringParser::GetEnumString() const {
  std::string out = std::to_string(selection_ < 0 ? -1 : selection_);
  for (const std::string &item : items_) {
    out.push_back('|');
    for (char ch : item) {
      if (ch == '\\' || ch == '|') out.push_back('\\');
      out.push_back(ch);
    }
  }
  return out;
}
