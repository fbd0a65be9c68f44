// Shadow map: depth only, nothing to colour.
void main() {
}
