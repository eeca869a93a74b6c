#pragma once
// Generated from data/window_images/windows.txt by make_window_file
// (cmake --build build -t window_file); do not edit.

namespace quarlo {

struct WindowPlace {
  int imageOffset;   // of its image in the window buffer
  int row, column;   // its first cell on the screen
  int rows, columns;
};

inline constexpr int kWindowCount = 10;
// Windows 1.. at indices 0..
inline constexpr WindowPlace kWindowPlaces[kWindowCount] = {
    {12, 1, 1, 3, 80},
    {504, 1, 1, 13, 32},
    {1348, 1, 4, 12, 33},
    {2152, 1, 15, 12, 29},
    {2860, 1, 27, 14, 28},
    {3656, 1, 39, 12, 25},
    {4268, 1, 48, 14, 28},
    {5064, 1, 52, 11, 29},
    {5714, 12, 5, 11, 71},
    {7288, 1, 1, 11, 80},
};

}  // namespace quarlo
