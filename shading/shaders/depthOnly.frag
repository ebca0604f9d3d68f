#version 430 core
// Depth alone: the fragment stage of a depth pre-pass, which writes no colour.

void main()
{
}
