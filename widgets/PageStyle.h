#pragma once

#include <QColor>
#include <QSize>

// What every page shares: the window's fixed size and the colours of the four stages
// of the work (registers, titles, treasury, reports), which frame the picture buttons
// of each stage on the process flow and on the pages.
namespace PageStyle {

inline constexpr QSize windowSize{801, 582};

struct Stage {
    QColor strong; // frames, headings, badges
    QColor tint;   // the stage's area on the process flow
};

inline const Stage Registers{QColor(0x20, 0x4a, 0x87), QColor(0xdd, 0xe7, 0xf3)};
inline const Stage Titles{QColor(0x4e, 0x9a, 0x06), QColor(0xe3, 0xf1, 0xd4)};
inline const Stage Treasury{QColor(0xce, 0x5c, 0x00), QColor(0xfc, 0xe7, 0xd2)};
inline const Stage Reports{QColor(0x5c, 0x35, 0x66), QColor(0xec, 0xe3, 0xef)};
inline const QColor Help(0xc4, 0xa0, 0x00);
inline const QColor Text(0x2e, 0x34, 0x36);

} // namespace PageStyle
