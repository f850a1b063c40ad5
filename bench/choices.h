#pragma once

#include <QString>

#include <vector>

class FakeToolkit;
class TextFloor;
class Tralmira;

// The choice the benchmarks make, numbered from 0: each one a new row, from
// the two groups in turn.
// On the real widgets: a mouse click, then whatever it left to paint.
void chooseOnWidgets(Tralmira &window, int made);
// Through the selection code and the fake toolkit alone.
void chooseThroughFake(FakeToolkit &toolkit, int made);

// The description each of the first choices leaves, as the selection code
// writes it; the choices repeat after these.
std::vector<QString> descriptionsOfChoices();
// What the same choice changes in text alone, on the text floor: the same
// captions turn bold and regular and the same description is shown.
void chooseOnTextFloor(TextFloor &floor, const std::vector<QString> &descriptions, int made);
