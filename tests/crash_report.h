// A crash in a test program ends the program at once, with the exception and the case it happened in.
// Without it Wine starts its debugger, which waits, and the program runs into its time limit.
#pragma once

namespace test_support {

// For the rest of the process: an exception that nothing handles is reported and ends the program.
void EndTheProgramAtACrash();

}  // namespace test_support
