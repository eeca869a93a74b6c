#pragma once
// The record stream quarlo-addresses writes and the editor reads: UTF-8
// lines, each a kind letter and its items, separated by tabs, with
// backslash escapes (\\ \t \n \r) inside an item:
//
//   #QUARLO-ADDRESSES 1
//   F <tab> name <tab> name ...     the field names, once, first
//   R <tab> value <tab> value ...   one record, one value per name
//   E <tab> where <tab> what        bad input: a line or record number (0:
//                                   none) and what is wrong; the last line
//   . <tab> count                   the end, after the count's records

#include <string>
#include <vector>

namespace platform::addresses {

inline constexpr const char* kStreamMagic = "#QUARLO-ADDRESSES 1";

// One line of the stream (with its "\n").
std::string StreamLine(char kind, const std::vector<std::string>& items);

}  // namespace platform::addresses
