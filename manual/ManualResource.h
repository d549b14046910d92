#pragma once

// The printed manual compiled into the program; call once before Ajuda may need it.
void initManualResource();
