// Particles: a soft round spot of the particle's colour, in display colours like the rest.
in vec2 vCorner;
in vec4 vColor;

out vec4 fragColor;

void main() {
    float spot = 1.0 - smoothstep(0.2, 1.0, length(vCorner));
    fragColor = vec4(pow(vColor.rgb, vec3(1.0 / 2.2)), vColor.a * spot);
}
