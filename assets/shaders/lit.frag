// Lit surfaces: hemisphere ambient, one sun with a soft shadow map, a few point lights,
// Blinn-Phong highlights and, for see-through materials, glass: Fresnel reflection of the
// surroundings, an opacity that rises at grazing angles and a dark outline. Output is tone-mapped sRGB.
in vec3 vWorldPosition;
in vec3 vNormal;
in vec3 vObjectPosition;
in vec3 vObjectNormal;
in vec3 vShadowCoord;

uniform vec4 uColor;
uniform float uShininess;
uniform vec3 uEmissive;
uniform sampler2D uAlbedo;
uniform float uTextureScale;

uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowRadius;
uniform float uShadowTexel;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uPointCount;
uniform vec4 uPointPositionRange[4];
uniform vec3 uPointColor[4];

out vec4 fragColor;

// Each tap is itself a 2 × 2 filtered comparison, so five taps give a soft edge.
const vec2 kTaps[5] = vec2[](vec2(0.0, 0.0), vec2(-0.9, -0.4), vec2(0.4, -0.9), vec2(0.9, 0.4),
                             vec2(-0.4, 0.9));

float SunVisibility(vec3 normal) {
    if (uShadowStrength <= 0.0) {
        return 1.0;
    }
    vec3 coord = vShadowCoord;
    if (coord.x <= 0.0 || coord.x >= 1.0 || coord.y <= 0.0 || coord.y >= 1.0 || coord.z >= 1.0) {
        return 1.0;
    }
    // Surfaces turned from the sun need more bias against acne.
    float slope = 1.0 - clamp(dot(normal, -uSunDirection), 0.0, 1.0);
    coord.z -= uShadowTexel * (1.5 + 4.0 * slope);
    // The taps turn from pixel to pixel, so the few of them blur an edge into fine grain
    // rather than bands.
    float angle = 6.2831853 * fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    mat2 turn = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
    float lit = 0.0;
    for (int i = 0; i < 5; ++i) {
        vec2 offset = turn * kTaps[i] * uShadowRadius * uShadowTexel;
        lit += texture(uShadowMap, vec3(coord.xy + offset, coord.z));
    }
    return mix(1.0, lit / 5.0, uShadowStrength);
}

// What a polished surface mirrors: the ambient sky and ground, plus two soft studio strips.
vec3 Surroundings(vec3 direction) {
    vec3 base = mix(uGroundAmbient, uSkyAmbient, smoothstep(-0.3, 0.4, direction.y));
    float strip = smoothstep(0.82, 0.97, abs(direction.x)) * smoothstep(-0.2, 0.3, direction.y);
    float top = smoothstep(0.75, 0.95, direction.y);
    return base + (strip * 1.6 + top * 0.8) * (uSunColor * 0.5 + vec3(0.3));
}

// The texture laid on the face of the mesh's box that this surface most faces.
vec3 Albedo() {
    vec3 facing = abs(vObjectNormal);
    vec2 uv = facing.x > facing.y && facing.x > facing.z ? vObjectPosition.zy
              : facing.y > facing.z                       ? vObjectPosition.xz
                                                          : vObjectPosition.xy;
    return uColor.rgb * texture(uAlbedo, uv * uTextureScale).rgb;
}

vec3 ToneMap(vec3 c) {
    c = (c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14);
    return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2));
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) {
        n = -n;
    }
    vec3 toEye = uCameraPosition - vWorldPosition;
    float eyeDistance = length(toEye);
    vec3 v = toEye / max(eyeDistance, 1e-4);
    float nDotV = clamp(dot(n, v), 0.0, 1.0);

    vec3 albedo = Albedo();
    float exponent = exp2(2.0 + 9.0 * uShininess);
    float specularScale = mix(0.04, 1.0, uShininess * uShininess) * (exponent + 8.0) / 25.0;

    vec3 diffuse = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 specular = vec3(0.0);

    vec3 l = -uSunDirection;
    float nDotL = max(dot(n, l), 0.0);
    if (nDotL > 0.0) {
        vec3 light = uSunColor * SunVisibility(n) * nDotL;
        diffuse += light;
        specular += light * specularScale * pow(max(dot(n, normalize(l + v)), 0.0), exponent);
    }
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) {
            break;
        }
        vec3 toLight = uPointPositionRange[i].xyz - vWorldPosition;
        float distance = length(toLight);
        float fall = clamp(1.0 - pow(distance / uPointPositionRange[i].w, 2.0), 0.0, 1.0);
        vec3 pl = toLight / max(distance, 1e-4);
        vec3 light = uPointColor[i] * fall * fall * max(dot(n, pl), 0.0);
        diffuse += light;
        specular += light * specularScale * pow(max(dot(n, normalize(pl + v)), 0.0), exponent);
    }

    vec3 color = albedo * diffuse + specular;
    float alpha = uColor.a;
    if (alpha < 0.999) {
        // Glass scatters little light of its own: what shows through it, darkened by its
        // tint, is most of its colour. Near its outline the light crosses more of it (a
        // deeper tint, less let through), and it mirrors more the more edge-on it is seen.
        float edge = pow(1.0 - nDotV, 2.0);
        float fresnel = 0.04 + 0.96 * pow(1.0 - nDotV, 5.0);
        vec3 mirrored = Surroundings(reflect(-v, n)) * mix(0.3, 1.0, uShininess);
        color = albedo * diffuse * mix(0.4, 0.2, edge) + mirrored * (fresnel + 0.06);
        // Highlights are light leaving the surface: they show whatever the opacity.
        float highlight = dot(specular + mirrored * fresnel, vec3(0.3, 0.5, 0.2));
        alpha = clamp(alpha + edge * 0.5 * (1.0 - alpha) + highlight, 0.0, 1.0);
        color += specular / max(alpha, 0.05);
        // Light that meets the outline edge-on bends away from the eye, so a bottle's
        // silhouette reads as a dark line of its own tint, clear glass on a light wall too.
        float rim = smoothstep(0.4, 0.85, 1.0 - nDotV);
        color = mix(color, albedo * 0.12, rim * 0.85);
        alpha = max(alpha, rim * 0.9);
    }
    color += uEmissive;

    if (uFogDensity > 0.0) {
        float d = uFogDensity * eyeDistance;
        color = mix(uFogColor, color, exp(-d * d));
    }
    fragColor = vec4(ToneMap(color), alpha);
}
