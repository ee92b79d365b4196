#pragma once
// The choices of an enumerated option and its selected choice, kept in one
// string (a parameter's value).
//
// Encoding: the selected index in decimal (-1 for none), then each choice
// preceded by '|'. Inside a choice, '\' is written "\\" and '|' is written
// "\|", so a choice may hold any character. Three choices with the second
// selected: "1|low|medium|high"; no choices: "-1".
#include <string>
#include <vector>

class EnumStringParser {
 public:
  EnumStringParser() = default;

  // Adds a choice at the end; the first choice of an empty parser becomes the selection.
  void Append(const std::string &item);
  // No choices, no selection.
  void Clear();
  // Loads choices and selection from an option string. False when the string
  // is damaged; the parser then holds what could be read (never a selection
  // outside its choices), or nothing when even that is lost.
  bool Initialize(const std::string &encoded);

  int GetSize() const { return static_cast<int>(items_.size()); }
  // The text of choice i; empty for an index outside the choices.
  std::string GetEnumItem(int i) const;

  // Selects choice i; a negative i selects nothing. An index past the last
  // choice changes nothing and answers false.
  bool SetSelection(int i);
  // Takes the selection from a choice's text or from an option string: the
  // choice it names by text among the current choices, else its index when
  // that is one of the current choices. A string that names no current
  // choice (or selects nothing) leaves the selection as it is and answers false.
  bool SetSelection(const std::string &text);
  int GetSelection() const { return selection_; }

  // The option string of the current choices and selection; Initialize takes it back.
  std::string GetEnumString() const;

 private:
  std::vector<std::string> items_;
  int selection_ = -1;
};
