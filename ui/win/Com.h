#pragma once

// COM for the process, initialised once on first use (apartment-threaded)
// and kept until `releaseCom`. `releaseCom` undoes only an initialisation
// that `acquireCom` made; it does nothing otherwise.
void acquireCom();
void releaseCom();
