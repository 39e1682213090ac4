#include "engine/base/Log.h"

int main() {
    stage::log("lumaro: the engine is being built; nothing to run yet");
    return 0;
}
