// The empty translation unit: what starting the compiler costs.
