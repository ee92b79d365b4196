#pragma once
// The engine's one random sequence: a 48-bit linear congruential generator
// (x' = (0x5DEECE66D x + 0xB) mod 2^48), computed in integers so that a seed
// gives the same numbers on every machine. Stored planets depend on it.

// Starts the sequence again from seed: the state becomes (seed << 16) | 0x330E.
void vasksrand48(int seed);
// The next number of the sequence, in [0, 1): the new state / 2^48, exact.
double vaskdrand48();
