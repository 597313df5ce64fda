#pragma once
// The program: a window by default, or headless frames, a screenshot, or a scenario run.
namespace snack {
int RunProgram(int argc, char** argv);
}
