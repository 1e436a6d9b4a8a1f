#include "layer_fixture.h"
