#pragma once
// The converter's entry: banner, log, game root, options, names, 3DS load,
// conversion and output, end.

// Returns the exit code 0 when it runs to its end; failures end the process.
int ConverterMain(int argc, char** argv);
