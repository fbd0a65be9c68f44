// The set's sky, made from its lights: the ambient sky colour overhead, paler and brighter
// toward a hazy horizon (which meets the fog), the ground colour below it, and a glow
// around the sun. Output is tone-mapped sRGB, as lit surfaces are.
in vec2 vNdc;

uniform mat4 uInverseViewProjection;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform float uFogDensity;

out vec4 fragColor;

vec3 ToneMap(vec3 c) {
    c = (c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14);
    return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2));
}

void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);

    float grey = dot(uSkyAmbient, vec3(0.3, 0.5, 0.2));
    vec3 zenith = max(mix(vec3(grey), uSkyAmbient, 1.4), 0.0) * 0.75;
    vec3 horizon = mix(uSkyAmbient, vec3(grey), 0.35) * 1.45 + uSunColor * 0.04;
    vec3 ground = uGroundAmbient * 0.55;
    vec3 color = dir.y >= 0.0 ? mix(horizon, zenith, pow(smoothstep(0.0, 1.0, dir.y), 0.55))
                              : mix(horizon, ground, smoothstep(0.0, 0.2, -dir.y));
    if (uFogDensity > 0.0) {
        float haze = min(uFogDensity * 25.0, 1.0) * (1.0 - smoothstep(0.0, 0.45, abs(dir.y)));
        color = mix(color, uFogColor, haze);
    }
    float toSun = max(dot(dir, -uSunDirection), 0.0);
    color += uSunColor * (pow(toSun, 900.0) * 3.0 + pow(toSun, 14.0) * 0.12);
    fragColor = vec4(ToneMap(color), 1.0);
}
