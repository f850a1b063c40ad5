#pragma once

// Qt 6.8 and later switch the character type of a C or POSIX locale (an
// empty environment, LANG=C) to UTF-8 themselves, and say so in four lines
// on the standard error of every start, --version included. The switch is
// what the program needs, so its notice is left out; every other message of
// Qt's, a failed switch included, goes on as before. Called first in main().
void quietLocaleSwitchNotice();
