#pragma once
// Small text helpers shared by both programs. Positions count from 1; 0 means "not found".
#include <string>
#include <vector>

namespace tav {

std::wstring BoolToText(bool value);
bool TextToBool(const std::wstring& text);
int IndexOfText(const std::wstring& text, const std::vector<std::wstring>& list);
std::vector<std::wstring> SplitText(const std::wstring& text, const std::wstring& separator);
int CountOccurrences(const std::wstring& sub, const std::wstring& text, bool ignoreCase);
int NthOccurrence(const std::wstring& sub, const std::wstring& text, int n, int startOffset,
                  bool ignoreCase);
std::wstring CutRange(const std::wstring& text, int from, int to);
std::wstring CopyRange(const std::wstring& text, int from, int to, bool exclusive);

// Locale-aware lower case (the platform's notion of it on Windows).
std::wstring LowerCase(const std::wstring& text);
// Replaces every occurrence of `what`, ignoring case when asked.
std::wstring ReplaceAll(const std::wstring& text, const std::wstring& what,
                        const std::wstring& with, bool ignoreCase);

} // namespace tav
