#pragma once
// How many processors this process may run on: those of its affinity mask
// (taskset, a container's limit), not all the machine has.
unsigned UsableProcessors();
