// UI quads: the tint times the texel, or the tint alone for flat colour.
in vec2 vUv;
in vec4 vColor;
in float vTextured;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = vColor * mix(vec4(1.0), texel, vTextured);
}
