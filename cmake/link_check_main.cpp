// The program of a layer's link check (cmake/layers.cmake): the layer's objects are linked whole
// with its allowed links only, so building it is the check; it is never run.
int main() {
    return 0;
}
