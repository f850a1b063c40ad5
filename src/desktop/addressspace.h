#pragma once

// Where the address space is limited (ulimit -v, as kiosks and thin clients
// set it), what the program reserves counts, used or not: glibc reserves
// 64 MB for each thread that allocates at the same time as another, which
// for the four threads Qt makes (X events, D-Bus, drawing) is more than the
// window uses in all. One allocation arena for the whole program, before
// any thread is made; the program allocates little after its start.
namespace AddressSpace {

void keepSmall();

} // namespace AddressSpace
