#pragma once

// The one line the program says where a bus does not answer in time, in
// English and in Bulgarian, each without its line's end.
namespace SilentBusLines {

inline constexpr const char *sessionEnglish =
    "tralmira: the D-Bus session bus does not answer; Tralmira starts without screen reader"
    " support; start it again for a screen reader once the bus answers";
inline constexpr const char *sessionBulgarian =
    "tralmira: сесийната шина на D-Bus не отговаря; Тралмира започва без поддръжка за екранен"
    " четец; стартирайте я отново за екранен четец, когато шината отговори";
inline constexpr const char *accessibilityEnglish =
    "tralmira: the accessibility bus (AT-SPI) does not answer; Tralmira starts without screen"
    " reader support; start it again for a screen reader once the bus answers";
inline constexpr const char *accessibilityBulgarian =
    "tralmira: шината за достъпност (AT-SPI) не отговаря; Тралмира започва без поддръжка за"
    " екранен четец; стартирайте я отново за екранен четец, когато шината отговори";

} // namespace SilentBusLines
