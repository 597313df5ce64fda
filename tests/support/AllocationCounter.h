#pragma once
// Counts global operator new calls between Start and Stop, to prove that a frame, a step or a hit test
// allocates nothing. The test support library replaces the global operator new for every test program.
namespace testing_support {

void StartCountingAllocations();
long StopCountingAllocations();  // allocations since Start

}  // namespace testing_support
