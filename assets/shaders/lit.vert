// Lit surfaces: one mesh drawn for many instances, each with its own world matrix.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec3 vObjectPosition;
out vec3 vObjectNormal;
out vec3 vShadowCoord;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // A stretched box's normals lean the other way: divide by the squared scale of each
    // axis (the inverse transpose of a rotation times a scale, without the inverse).
    vec3 scale2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz),
                       dot(aModel2.xyz, aModel2.xyz));
    vWorldPosition = world.xyz;
    vNormal = mat3(model) * (aNormal / scale2);
    // Textures are laid along the mesh's own axes in metres, whatever its scale.
    vObjectPosition = aPosition * sqrt(scale2);
    vObjectNormal = aNormal;
    vec4 shadow = uLightViewProjection * world;
    vShadowCoord = shadow.xyz * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
}
