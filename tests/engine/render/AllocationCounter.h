#pragma once
// Counts global operator new calls between Start and Stop, to prove a frame allocates nothing.
namespace render_test {

void StartCountingAllocations();
long StopCountingAllocations();  // allocations since Start

}  // namespace render_test
