/*
 * Prints the numeric status to standard output when a frame buffer is not complete; a complete one
 * prints nothing.
 */
#include "renderer/targets/FramebufferStatus.h"

#include <iostream>

void reportFramebufferStatus(GLenum status)
{
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        std::cout << "Frame buffer cannot be generated! Status: " << status << std::endl;
    }
}
