#pragma once

class FakeToolkit;
class Tralmira;

// The choice the benchmarks make, numbered from 0: each one a new row, from
// the two groups in turn.
// On the real widgets: a mouse click, then whatever it left to paint.
void chooseOnWidgets(Tralmira &window, int made);
// Through the selection code and the fake toolkit alone.
void chooseThroughFake(FakeToolkit &toolkit, int made);
