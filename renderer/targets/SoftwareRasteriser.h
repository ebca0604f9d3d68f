// Whether the current context is one of Mesa's software rasterisers (llvmpipe, softpipe), which
// keep every texture and render target in this process's heap.
#pragma once

bool isSoftwareRasteriser();
