// Vertex and index buffers of the OpenGL driver.

#include "gldriver.h"

#include <algorithm>
#include <cstddef>

// Vertex and index copies are kept on the CPU, both sized vertexCount. The driver's generation is
// recorded so that later calls can tell whether the context that made the GL objects is still the
// driver's. The whole buffer is drawn until SetDrawRange says otherwise.
GLBuffer::GLBuffer(GLRenderDriver& driver, uint32_t vertexCount)
    : driver_(driver), generation_(driver.Generation()), vertices_(vertexCount, BATCHVERTEX{}),
      indices_(vertexCount, 0), drawCount_(static_cast<int32_t>(vertexCount))
{
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(BATCHVERTEX)), vertices_.data(),
                 GL_DYNAMIC_DRAW);
    // The element buffer is bound while vao_ is bound, so it becomes part of vao_. That is where
    // glDrawElements in DrawBuffer finds it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)), indices_.data(),
                 GL_DYNAMIC_DRAW);
    const GLsizei stride = sizeof(BATCHVERTEX);
    glEnableVertexAttribArray(ATTRIB_POSITION);
    glVertexAttribPointer(ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BATCHVERTEX, x)));
    glEnableVertexAttribArray(ATTRIB_NORMAL);
    glVertexAttribPointer(ATTRIB_NORMAL, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BATCHVERTEX, nx)));
    glEnableVertexAttribArray(ATTRIB_DIFFUSE);
    // A size of GL_BGRA reads the four colour bytes in B, G, R, A order and normalises them to
    // 0..1.
    glVertexAttribPointer(ATTRIB_DIFFUSE, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(BATCHVERTEX, Color)));
    glEnableVertexAttribArray(ATTRIB_LIT);
    glVertexAttribPointer(ATTRIB_LIT, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(BATCHVERTEX, Lit)));
    glEnableVertexAttribArray(ATTRIB_UV0);
    glVertexAttribPointer(ATTRIB_UV0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BATCHVERTEX, u)));
    glEnableVertexAttribArray(ATTRIB_UV1);
    glVertexAttribPointer(ATTRIB_UV1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BATCHVERTEX, Extra)));
    glBindVertexArray(0);
}

// The GL objects are deleted only while driver_.Owns(generation_) holds; otherwise their names
// belong to a context that is gone.
GLBuffer::~GLBuffer()
{
    if (driver_.Owns(generation_)) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ebo_);
    }
}

// The buffer owns itself; after Release the pointer must not be used.
void GLBuffer::Release() { delete this; }

// The count is cut to what remains past first; for example, with 10 vertices, first 8 and count
// 100 lock 2. A first at or past the end gives nullptr and leaves the previous lock range as it
// was.
BATCHVERTEX* GLBuffer::LockVertices(uint32_t first, uint32_t count)
{
    if (first >= vertices_.size())
        return nullptr;
    lockFirst_ = first;
    lockCount_ = std::min<uint32_t>(count, static_cast<uint32_t>(vertices_.size()) - first);
    return vertices_.data() + first;
}

// Only the locked range is uploaded, and only once: lockCount_ drops to 0, so a second unlock does
// nothing. Writes to the CPU copy outside the locked range reach the GPU only when a later lock
// covers them.
void GLBuffer::UnlockVertices()
{
    if (lockCount_ == 0 || !driver_.Owns(generation_))
        return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(lockFirst_ * sizeof(BATCHVERTEX)),
                    static_cast<GLsizeiptr>(lockCount_ * sizeof(BATCHVERTEX)), vertices_.data() + lockFirst_);
    lockCount_ = 0;
}

uint16_t* GLBuffer::LockIndices(uint32_t first, uint32_t count)
{
    if (first >= indices_.size())
        return nullptr;
    indexLockFirst_ = first;
    indexLockCount_ = std::min<uint32_t>(count, static_cast<uint32_t>(indices_.size()) - first);
    return indices_.data() + first;
}

void GLBuffer::UnlockIndices()
{
    if (indexLockCount_ == 0 || !driver_.Owns(generation_))
        return;
    // Indices past the last vertex reach the device as the last vertex.
    std::vector<uint16_t> upload(indices_.begin() + indexLockFirst_,
                                 indices_.begin() + indexLockFirst_ + indexLockCount_);
    // CreateBuffer refuses a count of 0, so buffers it makes have a last vertex. With 10 vertices,
    // index 12 is sent as 9 while indices_ keeps 12.
    const uint16_t last = static_cast<uint16_t>(vertices_.size() - 1);
    for (uint16_t& i : upload)
        i = std::min(i, last);
    // Unbinding the vertex array first keeps the element-buffer binding from replacing the index
    // buffer of whichever vertex array is bound.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(indexLockFirst_ * sizeof(uint16_t)),
                    static_cast<GLsizeiptr>(upload.size() * sizeof(uint16_t)), upload.data());
    indexLockCount_ = 0;
}

// The values are stored without checks, and DrawBuffer clamps them when it draws. A flag other
// than DRAWRANGE_INDICES draws the vertices in order.
void GLBuffer::SetDrawRange(int32_t first, int32_t count, int32_t flag)
{
    drawFirst_ = first;
    drawCount_ = count;
    drawFlag_ = flag;
}

void GLBuffer::DrawBuffer()
{
    if (!driver_.Owns(generation_))
        return;
    // The range is kept inside the buffer; whole triangles only.
    int64_t size = static_cast<int64_t>(drawFlag_ == DRAWRANGE_INDICES ? indices_.size() : vertices_.size());
    // With 10 vertices, first 4 and count 100, the count is cut to 6. A first of -5 becomes 0, and
    // a count of 7 becomes 6.
    int64_t first = std::clamp<int64_t>(drawFirst_, 0, size);
    int64_t count = std::clamp<int64_t>(drawCount_, 0, size - first);
    count -= count % 3;
    if (count == 0)
        return;
    // Depth, blend and cull states and the world program with its matrices are set before the
    // vertex array is bound.
    driver_.PrepareDraw(true);
    glBindVertexArray(vao_);
    // For indexed draws, first becomes a byte offset into the element buffer held by vao_.
    if (drawFlag_ == DRAWRANGE_INDICES)
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint16_t)));
    else
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    glBindVertexArray(0);
}
