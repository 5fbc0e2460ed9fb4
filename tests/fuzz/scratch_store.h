#pragma once

// The settings store that the store-backed fuzz targets write to: one file per process on
// /dev/shm (or $FENNIMORE_FUZZ_STORE_DIR), with one connection held for the whole run.
void UseScratchStore();
