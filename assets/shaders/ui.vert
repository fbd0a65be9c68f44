// UI quads, placed in framebuffer pixels with the origin at the top-left corner.
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aTextured;

uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColor;
out float vTextured;

void main() {
    vUv = aUv;
    vColor = aColor;
    vTextured = aTextured;
    vec2 ndc = vec2(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
